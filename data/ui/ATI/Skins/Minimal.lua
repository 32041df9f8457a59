-- An overlay skin with health bars only.
ATI_Info = { ATIPath = 'DATA:UI\\ATI\\Minimal.lua', DisplayName = '$4804', SymbolicName = 'Minimal' }
