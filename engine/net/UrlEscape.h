#pragma once
#include <string>
#include <string_view>

namespace engine::net {

// Form escaping of a text for a link: letters, digits and "-_.*" stay, a blank becomes "+",
// every other UTF-8 byte becomes "%XX" (upper-case hex).
std::string EscapeUrl(std::string_view text);

}  // namespace engine::net
