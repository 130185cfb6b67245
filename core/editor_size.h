// The editor's base size in editor units and the range of scales it may take.
#pragma once

namespace ostrel {

inline constexpr int kEditorBaseWidth = 1488;
inline constexpr int kEditorBaseHeight = 680;
inline constexpr double kEditorMinScale = 0.75;
inline constexpr double kEditorMaxScale = 2.0;

}  // namespace ostrel
