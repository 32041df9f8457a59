// The published identifiers of the Direct3D interfaces, and their VRK_uuidof copies.
#include "VRK3/Public/Emu/Win/VRK.ObjBase.h"

const IID IID_ID3D11Texture2D = {0x6F15AAF2, 0xD208, 0x4E89, {0x9A, 0xB4, 0x48, 0x95, 0x35, 0xD3, 0x4F, 0x9C}};
const IID IID_ID3D11ShaderResourceView = {0xB0E06FE0, 0x8192, 0x4E1A,
                                          {0xB1, 0xCA, 0x36, 0xD7, 0x41, 0x47, 0x10, 0xB2}};
const IID IID_ID3D11Device = {0xDB6F6DDB, 0xAC77, 0x4E88, {0x82, 0x53, 0x81, 0x9D, 0xF9, 0xBB, 0xF1, 0x40}};
const IID IID_ID3D11DeviceContext = {0xC0BFA96C, 0xE089, 0x44FB, {0x8E, 0xAF, 0x26, 0xF8, 0x79, 0x61, 0x90, 0xDA}};
const IID IID_ID3D11SwitchToRef = {0x1EF337E3, 0x58E7, 0x4F83, {0xA6, 0x92, 0xDB, 0x22, 0x1F, 0x5E, 0xD4, 0x7E}};
const IID IID_ID3D11InfoQueue = {0x6543DBB6, 0x1B48, 0x42F5, {0xAB, 0x82, 0xE9, 0x7E, 0xC7, 0x43, 0x26, 0xF6}};
const IID IID_ID3D11ShaderReflection = {0x8D536CA1, 0x0CCA, 0x4956,
                                        {0xA8, 0x37, 0x78, 0x69, 0x63, 0x75, 0x55, 0x84}};
const IID IID_ID3D10Device = {0x9B7E4C0F, 0x342C, 0x4106, {0xA1, 0x9F, 0x4F, 0x27, 0x04, 0xF6, 0x89, 0xF0}};

namespace VRK {

template <> GUID VRK_uuidof<ID3D11Texture2D>::uuid = IID_ID3D11Texture2D;
template <> GUID VRK_uuidof<ID3D11ShaderResourceView>::uuid = IID_ID3D11ShaderResourceView;
template <> GUID VRK_uuidof<ID3D11Device>::uuid = IID_ID3D11Device;
template <> GUID VRK_uuidof<ID3D11DeviceContext>::uuid = IID_ID3D11DeviceContext;
template <> GUID VRK_uuidof<ID3D11SwitchToRef>::uuid = IID_ID3D11SwitchToRef;
template <> GUID VRK_uuidof<ID3D11InfoQueue>::uuid = IID_ID3D11InfoQueue;
template <> GUID VRK_uuidof<ID3D11ShaderReflection>::uuid = IID_ID3D11ShaderReflection;
template <> GUID VRK_uuidof<ID3D10Device>::uuid = IID_ID3D10Device;

}  // namespace VRK
