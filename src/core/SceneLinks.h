#pragma once
// What the parts of the run ask of a scene's controller beside or above them,
// without including it: the controller implements the interface, and the asker
// finds it on the tagged object by the interface's type (GetComponent) and keeps
// it as a Ref (RefAs). The hub and the battle are side by side, so what they
// share (the special box, the power-up bar) reaches the other scene through here.

namespace kagura {

struct SaveData;

// A battle in progress, as the run controller, the ads and the special box see it.
class RunningBattle {
 public:
  virtual ~RunningBattle() = default;
  // Whether a story script holds the battle: it then runs at normal time with the heroes' hands off.
  virtual bool HeldByStory() const = 0;
  // The chosen battle speed again.
  virtual void ResumeTimeSpeed() = 0;
  virtual void ResumeAutoBattle() = 0;
  virtual void HideSpecialBoxButton() = 0;
  // A special-box prize raised hero `character` (0 the samurai, 1 the miko) a level.
  virtual void HeroLevelledUp(int character) = 0;
};

// The special box, as the battle that opens it sees it.
class SpecialBoxOffer {
 public:
  virtual ~SpecialBoxOffer() = default;
  // Draws the two offers and fills the panel.
  virtual void SpecialBoxDecide() = 0;
};

// The hub, as the power-up bar sees it: there a catch pays money.
class HubPurse {
 public:
  virtual ~HubPurse() = default;
  virtual SaveData* record() const = 0;
  virtual void MoneyTxChange() = 0;
  virtual void PlaySE(int index) = 0;
};

}  // namespace kagura
