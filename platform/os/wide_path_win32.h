// UTF-8 paths to the system's UTF-16 and back, for the Windows files of this folder and the
// repository's own Windows tools.
#pragma once

#include <string>

namespace iplug::win32 {

// The UTF-8 text as UTF-16; false for a null text or one that is not valid UTF-8.
bool WideText(const char* utf8, std::wstring& wide);
// The same, empty for a text that is not valid UTF-8.
std::wstring WideText(const std::string& utf8);
// Appends `argument` in double quotes as a child's C runtime splits its command line back:
// backslashes before a quote doubled and the quote escaped, so it arrives as one argument.
void AppendQuotedArgument(std::wstring& line, const std::wstring& argument);
// The UTF-16 text as UTF-8 (an unpaired surrogate becomes U+FFFD).
std::string Utf8Text(const wchar_t* wide, size_t units);

// A UTF-8 path for a wide file call: "/" becomes "\", runs of separators become one (a leading
// "\\" of a network path stays), and a path longer than the classic limit gets the "\\?\" form
// ("\\?\UNC\" for a network path) so that it opens whole. False when the path is null, empty
// or no valid UTF-8.
bool WidePath(const char* utf8, std::wstring& wide);

// A path the system gave, as UTF-8 with "/" separators (a leading "\\?\" dropped).
std::string Utf8Path(const wchar_t* wide, size_t units);

}  // namespace iplug::win32
