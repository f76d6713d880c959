#pragma once
// The ad framework's objects, made once by whichever scene comes first and
// kept for the whole run: the ad controller with the configuration holder,
// the network adapters under "adsParent" (inactive until ads are enabled on
// this device), and the house-ad presenter that holds the objects the
// controller wakes.
namespace bw {
class Engine;
class GameObject;
}

void BuildAdObjects(bw::Engine& e);

// The card of the house ads' second exit page, which comes up with the pause
// and settings panels: they keep beside it (null without the house ads).
bw::GameObject* ExitPage2Card();
