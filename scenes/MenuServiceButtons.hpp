#pragma once
// The service entries of the menu's main page: free coins (the free-credit
// page), achievements, leaderboard and share, around PLAY and SETTINGS, and
// the sign-in offer that a signed-out player's achievements or leaderboard
// tap opens.
namespace bw {
class Engine;
class Transform;
}  // namespace bw

// `content`: the main page's content; `canvas`: the menu's canvas (the offer page goes on it).
void BuildMenuServiceButtons(bw::Engine& e, bw::Transform* content, bw::Transform* canvas);
