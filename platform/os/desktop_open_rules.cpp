// What may be handed to the desktop's opener: the same rule on every system.
#include <cstddef>
#include <string_view>

#include "platform/os/desktop_open.h"

namespace iplug {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsOpenableWebLink(std::string_view address) {
  // Control characters never belong in an address and would confuse the opener's own parsing.
  for (char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  for (std::string_view scheme :
       {std::string_view("https://"), std::string_view("http://"), std::string_view("mailto:")}) {
    if (StartsWithNoCase(address, scheme)) return address.size() > scheme.size();
  }
  return false;
}

}  // namespace iplug
