#include "services/Milestones.hpp"

#include "ads/JAllCalls.hpp"
#include "progress/GameData.hpp"

std::array<bool, Milestones::kCount> Milestones::sent_{};

namespace {

bool Finished(int level) { return GameData::GetBestTime(level) > 0; }

}  // namespace

void Milestones::Unlock(Achievement a) {
  // Signed out, the request would be dropped: it is not marked as sent, so
  // the next time it is earned while signed in it goes out.
  if (sent_[a] || !JAllCalls::IsConnectedWithGoogle()) return;
  sent_[a] = true;
  JAllCalls::UnlockAchivments(a);
}

int Milestones::TotalScore(int levelCount) {
  int total = 0;
  for (int i = 0; i < levelCount; ++i)
    if (Finished(i)) total += GameData::GetBestScore(i);
  return total;
}

void Milestones::LevelFinished(int levelCount) {
  Unlock(kFirstFinish);
  bool all = levelCount > 0;
  for (int i = 0; all && i < levelCount; ++i) all = Finished(i);
  if (all) Unlock(kEveryLevel);
  // A test track outside the list still counts its own level.
  const int counted = levelCount > 0 ? levelCount : GameData::GetLevel() + 1;
  if (JAllCalls::IsConnectedWithGoogle()) JAllCalls::SubmitScore(TotalScore(counted));
}

void Milestones::BackFlip() { Unlock(kBackFlip); }
void Milestones::FrontFlip() { Unlock(kFrontFlip); }
void Milestones::BikeBought() { Unlock(kBikeBought); }

void Milestones::ResetStatics() { sent_.fill(false); }
