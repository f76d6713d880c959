#include "frontend/SplashLoader.hpp"

#include "platform/core/Engine.hpp"
#include "progress/GameData.hpp"
#include "platform/ui/RectTransform.hpp"

void SplashLoader::OnEnable() {
  if (started_) return;
  started_ = true;
  // The whole screen, whatever its shape.
  if (bw::GameObject* b = bg.get()) {
    auto* r = b->GetComponent<bw::RectTransform>();
    if (!r) r = &b->AddComponent<bw::RectTransform>();
    r->Stretch();
    b->transform().SetLocalPosition({});
  }
  if (bw::GameObject* a = adsParents.get()) a->KeepAcrossLoads();
  StartSequence(LoadSignIn());
}

bw::Sequence SplashLoader::LoadSignIn() {
  co_await bw::WaitSeconds(kSeconds);
  // The consent scene decides for itself; the value is only read here.
  (void)GameData::IsAccepted();
  gameObject().engine().LoadScene("SignInPage");
}

BW_REFLECT(SplashLoader) {
  r.Field<&SplashLoader::bg>("bg").Field<&SplashLoader::adsParents>("adsParents");
}
