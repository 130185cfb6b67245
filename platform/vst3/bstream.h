// The host's byte stream for state: IBStream and ISizeableStream, used during getState and
// setState only. [ui-thread]
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg {

// Declares the streams through which plug-in state is read and written. IBStream moves bytes at a
// current position, and the int32 out-parameters report how many were moved, which can be fewer
// than asked.
class IBStream : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
  enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };
  virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
  virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
  virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
  virtual tresult tell(int64* pos) = 0;
};

// Derives from FUnknown and not from IBStream, so a stream's size has to be reached through
// queryInterface.
class ISizeableStream : public FUnknown {
 public:
  static constexpr FUID iid = FUID::FromWords(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);
  virtual tresult getStreamSize(int64& size) = 0;
  virtual tresult setStreamSize(int64 size) = 0;
};

}  // namespace Steinberg
