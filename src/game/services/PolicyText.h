#pragma once
// Rules for a policy text fetched from the web: it is shown as plain text, never interpreted.
#include <cstddef>
#include <string>
#include <string_view>

/// True when `text` holds a head, div, element or script tag (opening or closing, any case): a web page,
/// not a policy. The words themselves ("ahead", "individual") are plain text.
bool LooksLikeWebPage(std::string_view text);
/// Why a downloaded `body` cannot stand as the policy, or "" when it can: a web page, nothing but
/// blanks, or still compressed (gzip's magic bytes: the download decodes a body whose encoding the
/// server declared, so these came undeclared).
std::string PolicyRefusal(std::string_view body);
/// `text` without control characters; line breaks stay.
std::string WithoutControlCharacters(std::string_view text);
/// How much of a policy the consent panel shows: the panel lays out and draws all of it, while the whole
/// text is a link away.
inline constexpr size_t kMaxShownPolicyBytes = 16 * 1024;
/// `text` cut to kMaxShownPolicyBytes at a character boundary, with a closing ellipsis when cut.
std::string ShownPolicy(std::string_view text);
