#include "story/Tutorial.h"

#include "core/GameController.h"
#include "platform/Ui.h"
#include "platform/World.h"

namespace kagura {

void Tutorial::TutorialStart() {
  if (auto* o = world().FindWithTag("GameController")) GameControllerScript = RefTo(o->GetComponent<GameController>());
  GameObject* panel = gameObject().Find("FadeCanvas/ResolutionChangePanelObj/TutorialPanel");
  if (!panel) return;
  TutorialPanel = panel->handle();
  auto text = [&](const char* name) {
    GameObject* t = panel->Find(name);
    return RefTo(t ? t->GetComponent<Text>() : nullptr);
  };
  TutorialTx = text("TutorialTx");
  TutorialTx2 = text("TutorialTx2");
  GameObject* img = panel->Find("TutorialImage");
  TutorialImage = RefTo(img ? img->GetComponent<Image>() : nullptr);
  panel->SetActive(false);
}

}  // namespace kagura
