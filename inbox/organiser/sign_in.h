#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace zelvan::inbox {

// The organiser signs in with a one-time link and no password: the link's token and the
// session's cookie are 256 random bits each; the database keeps only their SHA-256, so that a
// copy of it signs nobody in.

// A link is used once, within a day of being made.
inline constexpr std::chrono::hours kSignInLinkLifetime{24};
// A session lasts a week, then the organiser asks for a new link.
inline constexpr std::chrono::hours kSessionLifetime{24 * 7};

// A new token for a link, a session's cookie or a session's forms.
std::string NewSecretToken();

// Whether `text` has the form of a token; anything else is refused before it is looked up.
bool IsSecretToken(std::string_view text);

// What the database keeps of a token.
std::string TokenDigest(std::string_view token);

// Whether two tokens are the same, in a time that does not depend on where they differ.
bool SameToken(std::string_view a, std::string_view b);

// The path of the sign-in page for a link's token: "/sign-in/<token>".
std::string SignInPath(std::string_view token);

}  // namespace zelvan::inbox
