/*
 * Lets one program run as a Platform while another thread feeds it and reads its picture.
 * Keystrokes, break and end go into an inbox under inbox_mutex_; the program's thread moves them
 * on in take_inbox(), called from its looks and waits. run() holds picture_mutex_ throughout,
 * except where sleep() and the gate wait in look_serviced() let go of it. During a walk StepGate
 * sets the pace and rounded points go to the shared watch; outside one, pacer_ sets it.
 */
#include "platform/compare/paired_side.h"

#include <cmath>
#include <ctime>
#include <thread>

#include "platform/control/quit_signals.h"
#include "platform/control/timekeeping.h"

namespace anglestep {

namespace {

constexpr uint64_t counter_hz = 1000000000;  // nanoseconds

uint64_t steady_ns() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace

PairedSide::PairedSide(Side side, StepGate& gate, uint32_t speed, SharedApartWatch& apart)
    : side_(side), gate_(gate), apart_(apart), counter_base_(steady_ns()), pacer_(speed, counter_hz, counter_base_) {}

PairedSide::~PairedSide() = default;

int PairedSide::run(const std::function<int(Platform&)>& program) {
  std::unique_lock<std::mutex> picture(picture_mutex_);
  const int status = program(*this);
  // A program that returns in mid-walk would otherwise still count as walking, and the gate's
  // settle() would wait for it.
  if (walking_) gate_.walk_ended(side_);
  gate_.set_busy(side_, false);
  ended_ = true;
  return status;
}

uint64_t PairedSide::counter() const { return steady_ns(); }

uint64_t PairedSide::cycles_now() const {
  // The product is formed in 128 bits, since nanoseconds times the timer rate can outgrow 64 bits
  // before the division.
  return static_cast<uint64_t>(static_cast<unsigned __int128>(counter() - counter_base_) * timer_input_hz /
                               counter_hz);
}

void PairedSide::write_console(std::string_view) {
  // Two programs share no terminal: a side's start-up text and failure
  // report stay in its picture's place (it shows none of them).
}

void PairedSide::give_key(KeyStroke key) {
  {
    std::lock_guard<std::mutex> lock(inbox_mutex_);
    inbox_.push_back(key);
    inbox_full_ = true;
    // Set under inbox_mutex_, so take_inbox() cannot clear the busy mark between the key's arrival
    // and this call.
    gate_.set_busy(side_, true);
  }
  inbox_changed_.notify_all();
  gate_.wake();
}

void PairedSide::give_break() {
  {
    std::lock_guard<std::mutex> lock(inbox_mutex_);
    break_given_ = true;
    inbox_full_ = true;
  }
  inbox_changed_.notify_all();
  gate_.wake();
}

void PairedSide::end() {
  {
    std::lock_guard<std::mutex> lock(inbox_mutex_);
    end_given_ = true;
    inbox_full_ = true;
  }
  inbox_changed_.notify_all();
  gate_.wake();
}

bool PairedSide::inbox_waiting() const { return inbox_full_; }

bool PairedSide::take_inbox() {
  std::lock_guard<std::mutex> lock(inbox_mutex_);
  for (const KeyStroke& key : inbox_) push_key(key);
  inbox_.clear();
  // Settled once every key it was given has been taken.
  if (!keys_waiting()) gate_.set_busy(side_, false);
  if (break_given_) request_break();
  break_given_ = false;
  if (end_given_) request_quit();
  // The end is never cleared, so the flag stays up and later gate waits and sleeps return at once.
  inbox_full_ = end_given_;
  return keys_waiting();
}

void PairedSide::sleep(std::chrono::milliseconds how_long) {
  // The caller must hold picture_mutex_. It is taken back only after inbox_mutex_ is released, so
  // a slow picture reader does not block the inbox.
  picture_mutex_.unlock();
  {
    std::unique_lock<std::mutex> lock(inbox_mutex_);
    inbox_changed_.wait_for(lock, how_long, [&] { return !inbox_.empty() || break_given_ || end_given_; });
  }
  picture_mutex_.lock();
}

void PairedSide::due_work() {
  if (quit_signal_received()) request_quit();
  take_inbox();
  if (speaker_) speaker_->run_owed_ticks(cycles_now());
  else timer_.run_due(cycles_now());
}

void PairedSide::install_player_timer(PlayerTicker* ticker) {
  if (speaker_) speaker_->install(ticker, cycles_now());
  else timer_.install(ticker, cycles_now());
}

void PairedSide::uninstall_player_timer() {
  if (speaker_) speaker_->uninstall();
  else timer_.uninstall();
}

void PairedSide::set_speaker_divisor(uint16_t divisor) {
  if (speaker_) speaker_->set_divisor(divisor);
}

void PairedSide::set_speaker_on(bool on) {
  if (speaker_) speaker_->set_on(on);
}

void PairedSide::lock_player() {
  if (speaker_) speaker_->lock();
}

void PairedSide::unlock_player() {
  if (speaker_) speaker_->unlock();
}

void PairedSide::keep_point() {
  const WalkSnapshot& walk = walk_snapshot();
  points_.push_back({walk.steps, static_cast<int32_t>(std::lrint(walk.point_x)),
                     static_cast<int32_t>(std::lrint(walk.point_y))});
}

void PairedSide::hand_points() {
  watching_ = apart_.hand_over(side_, points_);
  points_.clear();
  // clear() keeps the capacity; swapping with an empty vector gives the memory back once points
  // are no longer wanted.
  if (!watching_) std::vector<SharedApartWatch::Point>().swap(points_);
}

bool PairedSide::look_serviced(KeyStroke& key) {
  const uint64_t looked = looks_.take();
  if (walking_ && !typing_ && watching_) {
    keep_point();
    // The steps the gate gave go on without it, a look at a time.
    if (granted_ > 0 && !keys_waiting()) {
      --granted_;
      // A long batch hands them over on the way, a few pages at a time;
      // parted there, the rest of it goes in one.
      if (points_.size() >= 4096) hand_points();
      // If hand_points() just found the pair parted with granted_ at 3, the remaining 4 steps are
      // allowed in one go.
      const uint64_t next = watching_ ? 1 : granted_ + 1;
      if (!watching_) granted_ = 0;
      looks_.allow(static_cast<int64_t>(std::min<uint64_t>(next, 1u << 20)));
      return false;
    }
    hand_points();
  }
  due_work();
  if (walking_ && !typing_) {
    // The walk goes by the pair's clock; the picture is the window's while
    // this side waits there.
    picture_mutex_.unlock();
    uint64_t allowed = 0;
    while (!keys_waiting() && !quit_requested()) {
      allowed = gate_.steps_allowed(side_, walk_snapshot().steps, [&] { return inbox_waiting(); });
      if (allowed > 0) break;
      // Clears inbox_full_ after a key or break; left up, it would make steps_allowed() return 0
      // at once and the loop spin.
      take_inbox();
    }
    picture_mutex_.lock();
    // No steps allowed means a key or quit broke the wait: one look is allowed, so the gate is
    // asked again soon.
    const uint64_t batch = allowed > 0 ? std::min<uint64_t>(allowed, 1u << 20) : 1;
    granted_ = watching_ ? batch - 1 : 0;
    looks_.allow(watching_ ? 1 : static_cast<int64_t>(batch));
  } else {
    const uint64_t now = counter();
    if (const uint64_t until = typing_ ? 0 : pacer_.service(looked, now)) {
      // Rounded up to a whole millisecond: 2.4 ms left sleeps 3.
      if (until > now) sleep(std::chrono::milliseconds((until - now) / 1000000 + 1));
      take_inbox();
    }
    pacer_.resumed(counter());
    looks_.allow(typing_ ? 1 : pacer_.batch());
  }
  const bool got = pop_key(key);
  honour_quit();
  return got;
}

void PairedSide::wait_for_input() {
  due_work();
  if (!keys_waiting() && !quit_requested()) sleep(std::chrono::milliseconds(20));
  due_work();
  honour_quit();
}

uint32_t PairedSide::clock_ticks() {
  due_work();
  uint32_t ticks = bios_ticks_since_midnight(local_ns_since_midnight());
  // A first read, or one that finds a new tick, returns without sleeping.
  if (clock_read_ && ticks == last_clock_) {
    // Someone waits on the clock: sleep until it moves on, or a key comes.
    sleep(std::chrono::milliseconds(
        ns_until_next_bios_tick(local_ns_since_midnight()) / 1000000 + 1));
    due_work();
    ticks = bios_ticks_since_midnight(local_ns_since_midnight());
  }
  clock_read_ = true;
  last_clock_ = ticks;
  honour_quit();
  return ticks;
}

void PairedSide::wait_a_moment() {
  sleep(std::chrono::milliseconds(1));
  due_work();
  honour_quit();
}

void PairedSide::walk_began(const WalkStart&) {
  walking_ = true;
  apart_.walk_began(side_);
  watching_ = true;
  granted_ = 0;
  points_.clear();
  // From its first step on, every step is seen.
  looks_.take();
  looks_.allow(1);
  gate_.walk_began(side_);
}

void PairedSide::walk_ended() {
  // The points since the last batch may hold the parting, so they go before watching_ is dropped.
  if (watching_) hand_points();
  watching_ = false;
  walking_ = false;
  gate_.walk_ended(side_);
}

}  // namespace anglestep
