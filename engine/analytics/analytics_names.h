// Names the analytics service knows in advance.
#pragma once

namespace engine::AnalyticsNames {

/// The event that records a sign-in of the player.
inline constexpr const char* kEventLogin = "login";
/// The user property that records how the player signed up.
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

}  // namespace engine::AnalyticsNames
