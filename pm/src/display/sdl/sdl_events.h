// What both SDL displays share: starting SDL's video, waking from other
// threads, and turning keys, text and buttons into input events. Each display
// says what becomes of the host's other events and of pointer positions.
#pragma once

#include "display/backend.h"

#include <SDL.h>

#include <atomic>
#include <deque>
#include <optional>

namespace pm {

class SdlDisplay : public DisplayBackend {
 public:
  bool PollEvent(InputEvent &event) override;
  void WaitEvent(LONG timeoutMs) override;
  // With other descriptors to watch, the wait is a poll of the X connection
  // SDL reads, a wake-up descriptor and those descriptors.
  void WaitEventOn(LONG timeoutMs, std::span<struct pollfd> fds) override;
  // One wake-up event in SDL's queue at a time, however many posts arrive.
  void Wake() override;
  ~SdlDisplay() override;

  // SDL's video, started without a word on the error output: the owner says
  // what failed, or nothing when the program ends for want of a display.
  bool StartHost() override { return StartVideo(&startFailure_); }
  void PrepareHost() override;
  bool StartsBeside() const override { return true; }
  std::string StartFailure() const override { return startFailure_; }

 protected:
  // Does nothing when the video runs already. A failure is printed, or kept in failure when given.
  bool StartVideo(std::string *failure = nullptr);
  void StopVideo();
  // The video runs on SDL's Wayland driver: windows are placed by the
  // compositor and drawn through a renderer.
  bool OnWayland() const { return wayland_; }
  // A host event to input events (the first in out, more with Queue); false
  // for events that are none, once they are handled.
  virtual bool Translate(const SDL_Event &e, InputEvent &out) = 0;
  // Called when SDL's queue has run dry in PollEvent: a last event may come of it.
  virtual bool Drained(InputEvent &out) { (void)out; return false; }
  void Queue(const InputEvent &event) { queued_.push_back(event); }
  // Called right after a window was mapped and before its first full copy:
  // drops the exposures the map itself caused, which that copy covers. An
  // exposure the server reports after this (the window uncovered, a window
  // manager that maps it later) repaints as usual.
  void DropExposesOfTheMap(SDL_Window *window);
  // Keys and text, the same in every display; false when e is neither or gives nothing.
  bool TranslateKeyOrText(const SDL_Event &e, InputEvent &out);
  // The wheel's turn in WHEEL_DELTA units; false when it turned less than a unit.
  static bool TranslateWheel(const SDL_MouseWheelEvent &e, InputEvent &out);

 private:
  bool videoUp_ = false;
  bool wayland_ = false;
  std::string startFailure_;
  Uint32 wakeType_ = 0;
  std::atomic<bool> wakePending_{false};
  bool woken_ = false;  // a wake-up was taken by PollEvent: the next WaitEvent returns at once
  std::deque<InputEvent> queued_;  // taken from the host, not yet polled
  std::optional<SDL_Event> held_;  // taken by WaitEvent, not yet handled
  int hostFd_ = -1;                 // the host connection of SDL's windows, once one is mapped
  std::atomic<int> wakeFd_{-1};     // made for the first wait on descriptors
};

// The hints both SDL displays start the video with.
void PrepareSdlVideo();

// 1 left, 2 right, 3 middle; 0 for the others.
int SdlButton(Uint8 button);
void SetSdlModifiers(InputEvent &e, Uint16 mod);

}  // namespace pm
