#pragma once
// The UI pages of the menu scene, laid out for a landscape screen of 720
// units top to bottom and 1280 or more across (a 16:9 monitor shows 1280, a
// 20:9 phone 1600): whatever sits at a side is anchored to that side, the
// rest to the centre, so nothing leaves the screen or runs into its
// neighbour on any landscape screen. Each builder fills the fields of the
// controllers it serves.
#include <string>
#include <vector>

#include "platform/core/Engine.hpp"

class DailyRewards;
class Menu;
class PopUpManager;
class Settings;
struct GarageCatalog;

struct MenuPages {
  static void Main(bw::Engine& e, bw::Transform* canvas, Menu& menu);
  static void CoinBar(bw::Engine& e, bw::Transform* canvas, Menu& menu);
  // One button per level, `levelCount` of them.
  static void Levels(bw::Engine& e, bw::Transform* canvas, Menu& menu, int levelCount);
  static void Bikes(bw::Engine& e, bw::Transform* canvas, Menu& menu, const GarageCatalog& garage);
  static void Ghosts(bw::Engine& e, bw::Transform* canvas, Menu& menu, const GarageCatalog& garage);
  static void SettingsPage(bw::Engine& e, bw::Transform* canvas, Menu& menu, Settings& settings);
  static void Rewards(bw::Engine& e, bw::Transform* canvas, Menu& menu, DailyRewards& rewards);
  // The message pop-up, the four rotating pages and the rating page.
  static void PopUps(bw::Engine& e, bw::Transform* canvas, PopUpManager& popUps);
  static void Loading(bw::Engine& e, bw::Transform* canvas, Menu& menu);
};
