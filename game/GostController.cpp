/*
 * Fastens a rider figure to a bike by pointing its joints at the frame's rigid body. One entry
 * finds the live bike through the running level's manager, then hands its body to the other, which
 * does the joining for a frame it is given.
 */
#include "game/GostController.hpp"

#include "game/GameManager.hpp"
#include "game/Motorcycle_Controller.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/device/Log.hpp"

BW_REFLECT(GostController) {
  r.Method<&GostController::SetPosition>("SetPosition")
      .Field<&GostController::leftHand>("leftHand")
      .Field<&GostController::rightHand>("rightHand")
      .Field<&GostController::leftFoot>("leftFoot")
      .Field<&GostController::rightFoot>("rightFoot")
      .Field<&GostController::hips>("hips");
}

void GostController::SetPosition() {
  GameManager* gm = GameManager::instance.get();
  Motorcycle_Controller* bike = gm ? gm->playercontroller.get() : nullptr;
  bw::RigidBody* frame = bike ? bike->body.get() : nullptr;
  if (!frame) {
    bw::Log::Warning("GostController.SetPosition: no live bike");
    return;
  }
  AttachTo(*frame);
  bw::Log::Info("body" + frame->gameObject().name());
}

void GostController::AttachTo(bw::RigidBody& frame) {
  // The casts bring the hinges and the flex joint to one pointer type for the list; a joint left
  // unset is skipped.
  for (bw::Joint* j : {static_cast<bw::Joint*>(hips.get()), static_cast<bw::Joint*>(leftHand.get()),
                       static_cast<bw::Joint*>(rightHand.get()), static_cast<bw::Joint*>(leftFoot.get()),
                       static_cast<bw::Joint*>(rightFoot.get())})
    if (j) j->SetConnectedBody(&frame);
}
