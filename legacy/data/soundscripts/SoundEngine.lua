-- The sound engine's driver settings: the output format, and the providers with their channels
-- and reserved channels.
BitRate = 16
OutputChannels = 2
SampleRate = 44100
ProviderHW3D = "fdaudio"
ChannelsHW3D = 48
ResChanHW3D = 44
ProviderSW3D = "fdaudio"
ChannelsSW3D = 48
ResChanSW3D = 44
Provider2D = "dxaudio"
Channels2D = 48
ResChan2D = 44
ProviderSTRM = "dxa streamer"
ChannelsSTRM = 8
ResChanSTRM = 6
SoundDriver = "default"
DefaultFilter = "none"
DefaultEnvType = 0
