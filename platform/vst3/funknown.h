// The base of the VST 3 binary interface: scalar types, result codes, interface IDs and FUnknown.
#pragma once

#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using TChar = char16_t;
using FIDString = const char*;
using TUID = char[16];

#ifdef _WIN32
// Windows hosts speak COM: the failures are its HRESULT values.
enum : tresult {
  kNoInterface = static_cast<tresult>(0x80004002),
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = static_cast<tresult>(0x80070057),
  kNotImplemented = static_cast<tresult>(0x80004001),
  kInternalError = static_cast<tresult>(0x80004005),
  kNotInitialized = static_cast<tresult>(0x8000FFFF),
  kOutOfMemory = static_cast<tresult>(0x8007000E),
};
#else
enum : tresult {
  kNoInterface = -1,
  kResultOk = 0,
  kResultTrue = 0,
  kResultFalse = 1,
  kInvalidArgument = 2,
  kNotImplemented = 3,
  kInternalError = 4,
  kNotInitialized = 5,
  kOutOfMemory = 6,
};
#endif

// An interface or class ID. On Linux each of the four 32-bit words is stored big-endian, in order.
// On Windows the layout is COM's GUID: the first word little-endian, then the two 16-bit halves
// of the second each little-endian, then the last eight bytes as written.
struct FUID {
  char bytes[16];

  static constexpr FUID FromWords(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
    FUID id{};
    const uint32 words[4] = {l1, l2, l3, l4};
    for (int w = 0; w < 4; ++w)
      for (int b = 0; b < 4; ++b)
        id.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xFFu);
#ifdef _WIN32
    const FUID big = id;
    for (int b = 0; b < 4; ++b) id.bytes[b] = big.bytes[3 - b];
    id.bytes[4] = big.bytes[5];
    id.bytes[5] = big.bytes[4];
    id.bytes[6] = big.bytes[7];
    id.bytes[7] = big.bytes[6];
#endif
    return id;
  }
  // True when the 16 bytes at `other` are this ID. A null pointer matches nothing.
  bool Matches(const void* other) const {
    return other != nullptr && std::memcmp(bytes, other, sizeof bytes) == 0;
  }
  void CopyTo(TUID out) const {
    std::memcpy(out, bytes, sizeof bytes);
  }
};
static_assert(sizeof(FUID) == 16);

// Every interface derives from this; slots: queryInterface, addRef, release. [any-thread]
class FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
  virtual tresult queryInterface(const TUID iidWanted, void** obj) = 0;
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;
};

// The host's or plug-in's base for initialize/terminate. [ui-thread]
class IPluginBase : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;
};

// Asks `unknown` for interface T; null when it has none. The caller releases the result.
template <typename T>
T* QueryInterfaceOf(FUnknown* unknown) {
  if (unknown == nullptr) return nullptr;
  void* obj = nullptr;
  if (unknown->queryInterface(T::iid.bytes, &obj) != kResultOk) return nullptr;
  return static_cast<T*>(obj);
}

// Copies UTF-8 bytes into a zero-terminated UTF-16 field of `capacity` units, cut to fit; decoded
// leniently (a byte that is no valid UTF-8 is kept as a code unit of its own).
void Utf8ToUtf16Field(const char* text, char16* out, int capacity);
// Copies a UTF-16 text of at most `units` code units (a host's String128: 128), ending earlier at
// a terminator, into zero-terminated UTF-8 bytes, cut to fit `capacity`. Nothing past `units`
// is read, so a host's text without a terminator is safe.
void Utf16ToUtf8(const char16* text, int units, char* out, int capacity);
// Copies a text into a zero-terminated char field, cut to fit.
void CopyCharField(const char* text, char* out, int capacity);

}  // namespace Steinberg
