#include "display/wayland/wayland_host.h"

#include <dlfcn.h>

#include <wayland-client-core.h>
#include <wayland-client-protocol.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace pm {

namespace {

// The few calls of the client library this needs, taken from it when it is
// loaded; the protocol headers give only their types and numbers.
struct ClientLibrary {
  wl_display *(*connect)(const char *);
  void (*disconnect)(wl_display *);
  int (*roundtrip)(wl_display *);
  wl_proxy *(*marshalFlags)(wl_proxy *, uint32_t, const wl_interface *, uint32_t, uint32_t, ...);
  int (*addListener)(wl_proxy *, void (**)(void), void *);
  void (*destroy)(wl_proxy *);
  uint32_t (*version)(wl_proxy *);
  const wl_interface *registryInterface;
  const wl_interface *outputInterface;
};

template <typename T>
bool Take(void *library, const char *name, T &to) {
  to = reinterpret_cast<T>(dlsym(library, name));
  return to != nullptr;
}

const ClientLibrary *Library() {
  static const std::optional<ClientLibrary> library = []() -> std::optional<ClientLibrary> {
    // Kept loaded: SDL's own Wayland video loads the same library later.
    void *handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    ClientLibrary l{};
    if (!Take(handle, "wl_display_connect", l.connect) || !Take(handle, "wl_display_disconnect", l.disconnect) ||
        !Take(handle, "wl_display_roundtrip", l.roundtrip) ||
        !Take(handle, "wl_proxy_marshal_flags", l.marshalFlags) ||
        !Take(handle, "wl_proxy_add_listener", l.addListener) || !Take(handle, "wl_proxy_destroy", l.destroy) ||
        !Take(handle, "wl_proxy_get_version", l.version) ||
        !Take(handle, "wl_registry_interface", l.registryInterface) ||
        !Take(handle, "wl_output_interface", l.outputInterface))
      return std::nullopt;
    return l;
  }();
  return library ? &*library : nullptr;
}

struct Output {
  wl_proxy *proxy = nullptr;
  int x = 0, y = 0, transform = 0;
  int width = 0, height = 0;  // the current mode, in pixels
  int scale = 1;
};

struct Listening {
  const ClientLibrary *lib;
  std::vector<std::unique_ptr<Output>> outputs;  // in the order announced
};

void OnGeometry(void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char *, const char *,
                int32_t transform) {
  auto &o = *static_cast<Output *>(data);
  o.x = x;
  o.y = y;
  o.transform = transform;
}

void OnMode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t) {
  auto &o = *static_cast<Output *>(data);
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  o.width = width;
  o.height = height;
}

void OnDone(void *, wl_output *) {}

void OnScale(void *data, wl_output *, int32_t factor) {
  if (factor >= 1) static_cast<Output *>(data)->scale = factor;
}

const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, nullptr, nullptr};

void OnGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
  auto &l = *static_cast<Listening *>(data);
  if (std::strcmp(interface, "wl_output") != 0 || version < 2) return;
  // Version 2 brings the scale and the end of a description; nothing later is needed.
  auto output = std::make_unique<Output>();
  output->proxy = l.lib->marshalFlags(reinterpret_cast<wl_proxy *>(registry), WL_REGISTRY_BIND, l.lib->outputInterface,
                                      2, 0, name, l.lib->outputInterface->name, 2u, nullptr);
  if (!output->proxy) return;
  // The listener table is read as the library's array of handlers.
  l.lib->addListener(output->proxy, reinterpret_cast<void (**)(void)>(const_cast<wl_output_listener *>(&kOutputListener)),
                     output.get());
  l.outputs.push_back(std::move(output));
}

void OnGlobalRemove(void *, wl_registry *, uint32_t) {}

const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

std::optional<WaylandOutput> Ask() {
  const ClientLibrary *lib = Library();
  if (!lib) return std::nullopt;
  std::unique_ptr<wl_display, void (*)(wl_display *)> display(lib->connect(nullptr), lib->disconnect);
  if (!display) return std::nullopt;
  auto *displayProxy = reinterpret_cast<wl_proxy *>(display.get());
  wl_proxy *registry = lib->marshalFlags(displayProxy, WL_DISPLAY_GET_REGISTRY, lib->registryInterface,
                                         lib->version(displayProxy), 0, nullptr);
  if (!registry) return std::nullopt;
  Listening listening{lib, {}};
  lib->addListener(registry, reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener *>(&kRegistryListener)),
                   &listening);
  // The first round trip names the globals, the second the outputs' properties.
  const bool answered = lib->roundtrip(display.get()) >= 0 && lib->roundtrip(display.get()) >= 0;
  std::optional<WaylandOutput> first;
  for (const auto &o : listening.outputs) {
    if (answered && !first && o->width > 0 && o->height > 0)
      first = WaylandOutput{WaylandLogicalArea(o->x, o->y, o->width, o->height, o->scale, o->transform), o->scale};
    lib->destroy(o->proxy);
  }
  lib->destroy(registry);
  // A compositor that answers but names no output still counts as there.
  if (answered && !first) first = WaylandOutput{};
  return first;
}

}  // namespace

HostRect WaylandLogicalArea(int x, int y, int modeWidth, int modeHeight, int scale, int transform) {
  const int s = scale >= 1 ? scale : 1;
  const bool turned = (transform & 1) != 0;
  const int w = (turned ? modeHeight : modeWidth) / s, h = (turned ? modeWidth : modeHeight) / s;
  return HostRect{x, y, w, h};
}

std::optional<WaylandOutput> WaylandFirstOutput() {
  static const std::optional<WaylandOutput> output = Ask();
  return output;
}

int WaylandConnectionFd(void *display) {
  if (!display) return -1;
  // SDL's video has loaded the library; this takes nothing more in.
  void *handle = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!handle) return -1;
  int (*getFd)(wl_display *) = nullptr;
  const int fd = Take(handle, "wl_display_get_fd", getFd) ? getFd(static_cast<wl_display *>(display)) : -1;
  dlclose(handle);
  return fd;
}

}  // namespace pm
