/*
 * Keeps each notice as an end time, judged against the `now` a caller passes; nothing runs by
 * itself, and next_change tells when to look again. One slot holds the newest message, apart from
 * the hint and the help list.
 */
#include "platform/control/window_notices.h"

#include <algorithm>

#include "platform/command_line/options.h"

namespace anglestep {

NoticeTimes notice_times_from(const char* setting, NoticeTimes times) {
  if (!setting) return times;
  const std::optional<uint64_t> ms = parse_whole_number(setting, 600000);
  if (!ms) return times;
  return {*ms, *ms, *ms, *ms, *ms, *ms};
}

void WindowNotices::opened(uint64_t now) {
  if (opened_) return;  // the hint runs once, not on every reopening
  opened_ = true;
  hint_until_ = now + times_.hint_ms;
}

void WindowNotices::help_pressed() {
  help_ = !help_;
  hint_ = false;
}

void WindowNotices::pause_changed(uint64_t now, bool held) {
  // Letting go ends only the hold's own message; a newer one runs its time.
  if (held) notify(Notice::held, now, times_.held_ms);
  else if (notice(now) == Notice::held) notice_until_ = now;
}

void WindowNotices::notify(Notice n, uint64_t now, uint64_t ms) {
  notice_ = n;
  notice_until_ = now + ms;
}

uint64_t WindowNotices::next_change(uint64_t now) const {
  uint64_t next = 0;
  auto consider = [&](bool shown, uint64_t until) {
    if (shown && until > now) next = next == 0 ? until : std::min(next, until);
  };
  consider(hint(now), hint_until_);
  // A notice that waits for a key has no end to wake for.
  consider(notice(now) != Notice::none && notice_until_ != until_a_key, notice_until_);
  return next;
}

}  // namespace anglestep
