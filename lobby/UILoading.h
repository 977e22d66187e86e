#pragma once
// The loading screen and the machine preview pager: one screen component. As the loading screen
// it shows a machine's picture with a fill bar while the machine's template loads (at least 3 s)
// or for a fixed time, then runs an action and hides 0.3 s later. As the pager it opens at a
// catalogue position with the neighbours' pictures beside it, pages through the catalogue in a
// ring and starts an open machine with its play button.
#include <array>
#include <vector>

#include "core/GuiScreens.h"
#include "plat/event.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

class SlotList;

class UILoading : public plat::Component, public ILoadingScreen {
 public:
  static constexpr float kMinimumLoadSeconds = 3.0f;
  static constexpr float kHideDelay = 0.3f;
  // A page slide moves the pages by one slot distance, linearly. Page pictures are that wide, so
  // neighbouring pages abut all through a slide.
  static constexpr float kPageDistance = 2436.0f;
  static constexpr float kSlideSeconds = 0.2f;

  // ---- wired by the scene ----
  // Page pictures by machine number (machine 0 is a machine like any other); entries may be empty.
  std::vector<plat::Ref<plat::Transform>> arr_loading_page_tf;
  // The loading screen's own picture, shown where a machine has no page picture of its own
  // (and for the machine number -1).
  plat::Ref<plat::Transform> default_page_tf;
  plat::Ref<plat::Transform> loading_page_tf;
  plat::Ref<plat::Transform> loading_page_parent_tf;
  plat::Ref<plat::GameObject> etc_obj;
  plat::Ref<plat::Image> slider;
  plat::Ref<plat::GameObject> swap_obj;
  std::array<plat::Ref<plat::Transform>, 3> arr_swap_parent_tf;
  plat::Ref<plat::GameObject> swap_ui_obj;
  // The pager's play button: usable only on a page whose machine can be played.
  plat::Ref<plat::Button> play_button;

  // ---- state ----
  plat::Action call_back;
  bool is_loading = false;
  // What the template load last reported (0 to 1); the bar never runs ahead of it.
  float load_progress = 0;
  SlotList* slot_list = nullptr;
  bool is_move = false;
  int page_index = 0;

  // Opens the pager at a catalogue position (logged and refused outside the catalogue).
  void ShowSwapLoading(int position) override;
  // Lays out the previous, current and next pages around a catalogue position.
  void SetPage(int position);
  // The pager's buttons. None acts while a slide runs.
  void OnClickPrevButton();
  void OnClickNextButton();
  // Enters the machine on the current page unless it is locked.
  void OnClickPlayButton();
  void OnClickCloseButton();
  // Ends a slide: the page after (next) or before the current one becomes current.
  void MoveEnd(bool next);
  void SwapImageReset();
  void ShowLoading(int index, plat::Action action) override;
  void ShowTimeLoading(int index, float loadDuration, plat::Action action) override;
  // The template load's progress. While the machine loads, the bar shows the smaller of it and
  // the share of the minimum time gone by, so it fills steadily and is full as the screen ends.
  void SetProgress(float progress) override;
  void SetTemplateLoaded() override { is_loading = false; }
  // The bar's fill (0 to 1).
  float Progress() const;

  plat::Routine Loading();
  plat::Routine Loading(float loadDuration);

 protected:
  void Start() override;

 private:
  void SetFill(float fill);
  void PrepareScreen(int index);
  void Complete();
  void HideScreen();
  // The page picture of machine `m`, or nullptr when there is none.
  plat::Transform* PagePicture(int m) const;
  // The page picture of machine `m`, else the default picture.
  plat::Transform* PagePictureOrDefault(int m) const;
  // Moves a page picture into a pager slot as its first child, shown at the slot's origin.
  static void PlaceInSlot(plat::Transform* picture, plat::Transform* slot);
  bool IsLocked(int position) const;
  void FillSlot(int slot, int position, bool current);
  void Slide(bool next);
};
