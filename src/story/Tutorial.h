#pragma once
// Short help pages on the overlay tutorial panel, shown by set number when the
// player first meets a feature. The player taps through the pages; closing the
// last one resumes a paused battle or, on the first launch, opens the settings.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Companions.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace kagura {

class GameController;
class GameObject;
class Image;
class Text;

// Number of page sets, 0..10.
inline constexpr int kTutorialSetCount = 11;
using TutorialSets = std::array<std::vector<std::string>, kTutorialSetCount>;

// The page sets of a tutorial file ({"sets":[{"no":n,"pages":[...]}]}); anything
// malformed is skipped, so a broken file gives empty sets.
TutorialSets ParseTutorialSets(std::string_view text);

class Tutorial : public Component {
 public:
  // Finds the panel and its labels on the overlay canvas and hides it.
  void TutorialStart();
  // Loads a set and writes its first page; the caller shows the panel.
  void TutorialTxIncert(int TutorialNo);
  // Next page, or closes the panel after the last one.
  void TutorialMoveButton();
  // Shows the labels of the current layout.
  void WhichTutorialPanel();

  Ref<GameController> GameControllerScript;
  // Pictures of the image layout; set by the content.
  std::array<SpriteRef, 3> TutorialSprite;
  Ref<GameObject> TutorialPanel;
  Ref<Text> TutorialTx, TutorialTx2;
  Ref<Image> TutorialImage;
  bool TxOnly = true;
  int NowTxNo = 0;
  int TutorialTypeNo = 0;
  std::vector<std::string> BattleTutorial1, BattleTutorial2, BattleTutorial3, ShopTutorial, SkillTutorial,
      EquipTutorial, ReiPowerTutorial, DeadTutorial, BattleCanNotGoTutorial, KiwamiTutorial, FirstPlayTutorial;
  // The current set: one of the lists above, or none before the first set.
  std::vector<std::string>* TutorialTxList = nullptr;
  Ref<GameObject> TitleCard;  // the game's title above the first-launch page

 private:
  std::vector<std::string>* ListOf(int TutorialNo);
  void ShowPicture(int index);
  void PlayTapEffect();
  void ClosePanel();
  TutorialSets pages_;  // read from the text assets the first time a set is shown
  bool pagesRead_ = false;
};

// What the run controller's TutorialScript holds.
template <>
struct CompanionClass<Companion::TutorialPages> {
  using type = Tutorial;
};

}  // namespace kagura
