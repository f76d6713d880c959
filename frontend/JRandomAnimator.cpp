/*
 * Draws a random number at creation and enables the object's animator on 1, never switching one
 * off.
 */
#include "frontend/JRandomAnimator.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/device/Random.hpp"
#include "platform/ui/Animator.hpp"

void JRandomAnimator::OnCreate() {
  auto* animator = GetComponent<bw::Animator>();
  if (!animator) return;
  if (bw::Random::Range(0, 2) == 1) animator->SetEnabled(true);
}

BW_REFLECT(JRandomAnimator) {}
