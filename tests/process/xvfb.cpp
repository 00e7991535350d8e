#include "tests/process/xvfb.h"

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace anglestep::testing {

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  if (missing_program()) missing_program()(name);
  return {};
}

std::function<void(const std::string& name)>& missing_program() {
  static std::function<void(const std::string& name)> hook;
  return hook;
}

Xvfb& Xvfb::shared() {
  static Xvfb server;
  return server;
}

Xvfb::Xvfb(int width, int height, bool managed) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string xvfb = find_program("Xvfb");
  if (xvfb.empty()) {
    problem_ = "Xvfb is not installed";
    return;
  }
  // Close-on-exec, so that children other threads start meanwhile do not
  // hold the pipe; the server gets its end as descriptor 3.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    problem_ = "no pipe";
    return;
  }
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  pid_ = ::fork();
  if (pid_ == 0) {
    // No server left behind by a crashed test (the signal comes when the
    // thread that started it ends: start servers from the main thread).
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (fds[1] == 3) ::fcntl(3, F_SETFD, 0);  // dup2 onto itself would keep close-on-exec
    else ::dup2(fds[1], 3);
    // -displayfd: the server picks a free display number and tells us.
    // -noreset: a server resetting as its last client goes can turn the next one away.
    ::execl(xvfb.c_str(), "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(null);
  ::close(fds[1]);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char c;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (number.empty()) {
    problem_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  if (managed) start_window_manager();
}

Xvfb::~Xvfb() {
  if (wm_pid_ > 0) {
    ::kill(wm_pid_, SIGTERM);
    int status = 0;
    ::waitpid(wm_pid_, &status, 0);
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

namespace {

// Xlib, loaded when first needed: the tests link no X library of their own.
struct Xlib {
  decltype(&XOpenDisplay) open_display = nullptr;
  decltype(&XCloseDisplay) close_display = nullptr;
  decltype(&XInternAtom) intern_atom = nullptr;
  decltype(&XSendEvent) send_event = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XSetErrorHandler) set_error_handler = nullptr;
  decltype(&XSelectInput) select_input = nullptr;
  decltype(&XGetWindowProperty) get_window_property = nullptr;
  decltype(&XNextEvent) next_event = nullptr;
  decltype(&XPending) pending = nullptr;
  decltype(&XConnectionNumber) connection_number = nullptr;
  decltype(&XFree) free = nullptr;
  decltype(&XQueryTree) query_tree = nullptr;
  bool loaded = false;

  Xlib() {
    void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    // Several test threads may each watch a display of their own; Xlib's
    // shared state needs its locks for that (newer Xlibs take them anyway).
    if (auto init_threads = reinterpret_cast<decltype(&XInitThreads)>(::dlsym(lib, "XInitThreads"))) init_threads();
    open_display = reinterpret_cast<decltype(open_display)>(::dlsym(lib, "XOpenDisplay"));
    close_display = reinterpret_cast<decltype(close_display)>(::dlsym(lib, "XCloseDisplay"));
    intern_atom = reinterpret_cast<decltype(intern_atom)>(::dlsym(lib, "XInternAtom"));
    send_event = reinterpret_cast<decltype(send_event)>(::dlsym(lib, "XSendEvent"));
    sync = reinterpret_cast<decltype(sync)>(::dlsym(lib, "XSync"));
    set_error_handler = reinterpret_cast<decltype(set_error_handler)>(::dlsym(lib, "XSetErrorHandler"));
    select_input = reinterpret_cast<decltype(select_input)>(::dlsym(lib, "XSelectInput"));
    get_window_property = reinterpret_cast<decltype(get_window_property)>(::dlsym(lib, "XGetWindowProperty"));
    next_event = reinterpret_cast<decltype(next_event)>(::dlsym(lib, "XNextEvent"));
    pending = reinterpret_cast<decltype(pending)>(::dlsym(lib, "XPending"));
    connection_number = reinterpret_cast<decltype(connection_number)>(::dlsym(lib, "XConnectionNumber"));
    free = reinterpret_cast<decltype(free)>(::dlsym(lib, "XFree"));
    query_tree = reinterpret_cast<decltype(query_tree)>(::dlsym(lib, "XQueryTree"));
    loaded = open_display && close_display && intern_atom && send_event && sync && set_error_handler &&
             select_input && get_window_property && next_event && pending && connection_number && free && query_tree;
  }
};

// Xlib has one error handler for the whole process, and its own ends the
// process on any error (a window already gone). While one of these helpers
// has a display open, errors on it are counted instead; errors on any other
// display (SDL's, in a test that runs the backend) go where they went
// before. Any number of threads may do so at once.
std::mutex x_errors_lock;
std::map<Display*, int> x_errors;  // per display of ours
int x_error_users = 0;
XErrorHandler handler_before = nullptr;

int count_x_error(Display* d, XErrorEvent* e) {
  XErrorHandler other = nullptr;
  {
    std::lock_guard<std::mutex> lock(x_errors_lock);
    if (const auto ours = x_errors.find(d); ours != x_errors.end()) {
      ++ours->second;
      return 0;
    }
    other = handler_before;
  }
  return other ? other(d, e) : 0;
}

Xlib& xlib_functions();

// From opening the display to just before closing it (synced, so that no
// error can come later).
void count_errors_on(Display* d) {
  std::lock_guard<std::mutex> lock(x_errors_lock);
  x_errors[d] = 0;
  if (x_error_users++ == 0) handler_before = xlib_functions().set_error_handler(count_x_error);
}

int stop_counting_errors_on(Display* d) {
  xlib_functions().sync(d, False);
  std::lock_guard<std::mutex> lock(x_errors_lock);
  const int errors = x_errors[d];
  x_errors.erase(d);
  if (--x_error_users == 0) xlib_functions().set_error_handler(handler_before);
  return errors;
}

Xlib& xlib_functions() {
  static Xlib loaded;
  return loaded;
}

// Whether the root window has the property.
bool root_has(Display* d, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const int got = xlib_functions().get_window_property(d, DefaultRootWindow(d), property, 0, 1, False, AnyPropertyType, &type,
                                             &format, &items, &left, &data);
  if (data) xlib_functions().free(data);
  return got == Success && type != 0;
}

// The damage extension, loaded when first needed (it reports a window
// drawn on; without it the waits ask at intervals).
struct Xdamage {
  Bool (*query_extension)(Display*, int*, int*) = nullptr;
  XID (*create)(Display*, Drawable, int) = nullptr;
  void (*subtract)(Display*, XID, XID, XID) = nullptr;
  void (*destroy)(Display*, XID) = nullptr;
  bool loaded = false;

  Xdamage() {
    void* lib = ::dlopen("libXdamage.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    query_extension = reinterpret_cast<decltype(query_extension)>(::dlsym(lib, "XDamageQueryExtension"));
    create = reinterpret_cast<decltype(create)>(::dlsym(lib, "XDamageCreate"));
    subtract = reinterpret_cast<decltype(subtract)>(::dlsym(lib, "XDamageSubtract"));
    destroy = reinterpret_cast<decltype(destroy)>(::dlsym(lib, "XDamageDestroy"));
    loaded = query_extension && create && subtract && destroy;
  }
};

Xdamage& xdamage_functions() {
  static Xdamage loaded;
  return loaded;
}

constexpr int damage_report_non_empty = 3;  // one event each time the damage becomes non-empty

}  // namespace

XWatch::XWatch(const std::string& display) {
  Xlib& xlib = xlib_functions();
  if (!xlib.loaded) return;
  display_ = xlib.open_display(display.c_str());
  // A window that goes while it is watched is no fault.
  if (display_) count_errors_on(display_);
}

XWatch::~XWatch() {
  if (!display_) return;
  Xlib& xlib = xlib_functions();
  if (damage_) xdamage_functions().destroy(display_, damage_);
  stop_counting_errors_on(display_);
  xlib.close_display(display_);
}

void XWatch::watch_windows() {
  if (!display_) return;
  windows_ = true;
  // A window made, named and mapped inside a manager's frame before the
  // frame itself is watched sends no event of its own: the search is also
  // made again every so often, so such a window is still found.
  if (poll_ms_ == 0) poll_ms_ = 200;
  watch_tree(DefaultRootWindow(display_));
  xlib_functions().sync(display_, False);
}

void XWatch::watch_tree(unsigned long window) {
  // Each window's own changes (mapped, reparented, a property such as its
  // process id set) and its children's, the children there already and
  // those still to come: which window is mapped last, a program's or the
  // frame a window manager puts it in, there is an event for it.
  Xlib& xlib = xlib_functions();
  const bool root = window == DefaultRootWindow(display_);
  xlib.select_input(display_, window,
                    root ? SubstructureNotifyMask : StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
  Window root_return = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!xlib.query_tree(display_, window, &root_return, &parent, &children, &count)) return;
  const std::vector<Window> inside(children, children + count);
  if (children) xlib.free(children);
  for (Window child : inside) watch_tree(child);
}

void XWatch::watch_drawing(unsigned long window) {
  if (!display_) return;
  Xdamage& damage = xdamage_functions();
  int event_base = 0, error_base = 0;
  if (!damage.loaded || !damage.query_extension(display_, &event_base, &error_base)) {
    poll_ms_ = 20;
    return;
  }
  damage_ = damage.create(display_, window, damage_report_non_empty);
  xlib_functions().sync(display_, False);
}

void XWatch::watch_properties(unsigned long window) {
  if (!display_) return;
  xlib_functions().select_input(display_, window, PropertyChangeMask);
  xlib_functions().sync(display_, False);
}

bool XWatch::until(const std::function<bool()>& done, int also_fd, std::chrono::steady_clock::time_point deadline) {
  Xlib& xlib = xlib_functions();
  for (;;) {
    if (done()) return true;
    if (!display_) return false;
    // Until the server says something, or the other descriptor is ready.
    while (xlib.pending(display_) == 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p[2] = {{xlib.connection_number(display_), POLLIN, 0}, {also_fd, POLLIN, 0}};
      const int timeout = poll_ms_ > 0 ? std::min<int>(poll_ms_, static_cast<int>(left.count())) : static_cast<int>(left.count());
      const int n = ::poll(p, also_fd >= 0 ? 2 : 1, timeout);
      if (n > 0 && (p[1].revents & POLLIN)) return done();
      if (n == 0 && poll_ms_ > 0) break;
    }
    std::vector<Window> created;
    while (xlib.pending(display_) > 0) {
      XEvent event;
      xlib.next_event(display_, &event);
      if (windows_ && event.type == CreateNotify) created.push_back(event.xcreatewindow.window);
    }
    for (Window w : created) watch_tree(w);
    // Drawn on again from here: the next drawing is another event.
    if (damage_) xdamage_functions().subtract(display_, damage_, 0, 0);
    xlib.sync(display_, False);
  }
}

std::string XWatch::property(unsigned long window, const std::string& name) {
  if (!display_) return {};
  Xlib& xlib = xlib_functions();
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const int got = xlib.get_window_property(display_, window, xlib.intern_atom(display_, name.c_str(), False), 0, 1 << 16,
                                           False, AnyPropertyType, &type, &format, &items, &left, &data);
  std::string text;
  if (got == Success && data && format == 8) text.assign(reinterpret_cast<const char*>(data), items);
  if (data) xlib.free(data);
  return text;
}

namespace {

bool manager_takes_windows(Display* d) {
  void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
  const auto create = reinterpret_cast<decltype(&XCreateSimpleWindow)>(::dlsym(lib, "XCreateSimpleWindow"));
  const auto map = reinterpret_cast<decltype(&XMapWindow)>(::dlsym(lib, "XMapWindow"));
  const auto destroy = reinterpret_cast<decltype(&XDestroyWindow)>(::dlsym(lib, "XDestroyWindow"));
  if (!create || !map || !destroy) return false;
  Xlib& xlib = xlib_functions();
  const Window probe = create(d, DefaultRootWindow(d), 0, 0, 8, 8, 0, 0, 0);
  xlib.select_input(d, probe, StructureNotifyMask);
  bool framed = false, mapped = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  auto asked = std::chrono::steady_clock::time_point{};
  while (!(framed && mapped) && std::chrono::steady_clock::now() < deadline) {
    // A request that came while the manager was still starting is dropped:
    // asked again until one is taken.
    if (!framed && std::chrono::steady_clock::now() - asked > std::chrono::milliseconds(250)) {
      map(d, probe);
      xlib.sync(d, False);
      asked = std::chrono::steady_clock::now();
    }
    if (xlib.pending(d) == 0) {
      pollfd p{xlib.connection_number(d), POLLIN, 0};
      ::poll(&p, 1, 50);
      continue;
    }
    XEvent event;
    xlib.next_event(d, &event);
    if (event.type == ReparentNotify && event.xreparent.window == probe) framed = true;
    if (event.type == MapNotify && event.xmap.window == probe) mapped = true;
  }
  destroy(d, probe);
  xlib.sync(d, False);
  ::dlclose(lib);
  return framed && mapped;
}

}  // namespace

void Xvfb::start_window_manager() {
  const std::string openbox = find_program("openbox");
  if (openbox.empty() || !xlib_functions().loaded) {
    problem_ = openbox.empty() ? "openbox is not installed" : "libX11 could not be loaded";
    return;
  }
  Display* d = xlib_functions().open_display(display_.c_str());
  if (!d) {
    problem_ = "cannot open display " + display_;
    return;
  }
  // Watch the root window before the manager starts, so that its ready
  // signal cannot come unseen: the check-window property comes early in its
  // start, and a window mapped then can be lost; the client list comes once
  // it has taken in the windows already there and manages new ones.
  xlib_functions().select_input(d, DefaultRootWindow(d), PropertyChangeMask);
  const Atom check = xlib_functions().intern_atom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom clients = xlib_functions().intern_atom(d, "_NET_CLIENT_LIST", False);
  auto managing = [&] { return root_has(d, check) && root_has(d, clients); };
  xlib_functions().sync(d, False);
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  wm_pid_ = ::fork();
  if (wm_pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("DISPLAY", display_.c_str(), 1);
    ::execl(openbox.c_str(), "openbox", "--sm-disable", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(null);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  bool ready = managing();
  while (!ready && wm_pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
    if (xlib_functions().pending(d) == 0) {
      pollfd p{xlib_functions().connection_number(d), POLLIN, 0};
      ::poll(&p, 1, 100);
      if (xlib_functions().pending(d) == 0) continue;
    }
    XEvent event;
    xlib_functions().next_event(d, &event);
    if (event.type == PropertyNotify) ready = managing();
  }
  // The manager says it manages before it has taken its first request: a
  // window mapped then could wait unseen for as long as its start takes
  // (its fonts and theme, on a busy machine many seconds), and SDL waits for
  // its window to be mapped. A window of our own, mapped and seen framed,
  // says the manager takes requests.
  if (ready && !manager_takes_windows(d)) ready = false;
  xlib_functions().close_display(d);
  if (!ready) {
    problem_ = "openbox did not start";
    if (wm_pid_ > 0) ::kill(wm_pid_, SIGTERM);
    int status = 0;
    if (wm_pid_ > 0) ::waitpid(wm_pid_, &status, 0);
    wm_pid_ = -1;
  }
}

std::string request_window_close(const std::string& display, unsigned long window) {
  Xlib& xlib = xlib_functions();
  if (!xlib.loaded) return "libX11 could not be loaded";
  Display* d = xlib.open_display(display.c_str());
  if (!d) return "cannot open display " + display;
  count_errors_on(d);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = xlib.intern_atom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(xlib.intern_atom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = xlib.send_event(d, window, False, NoEventMask, &event);
  const int errors = stop_counting_errors_on(d);
  xlib.close_display(d);
  if (!sent || errors != 0) return "the close request was refused (no such window?)";
  return {};
}

}  // namespace anglestep::testing
