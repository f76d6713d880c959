// libcurl, loaded at its first call rather than with the program.
//
// libcurl brings some twenty libraries of its own (TLS, Kerberos, LDAP,
// SSH, HTTP/2, ...) whose loading and relocation cost every start some
// 6 ms before main, ahead of the first picture, though the first request
// goes out later. The calls the game makes are defined here and forward to
// the library, opened on the first of them.
#define CURL_DISABLE_TYPECHECK  // the checks are macros named like the calls defined here
#include <curl/curl.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

struct Curl {
  CURLcode (*global_init)(long);
  void (*global_cleanup)();
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*easy_cleanup)(CURL*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd[], unsigned, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_cleanup)(CURLM*);
};

// Missing, the library stops the program as the loader would have at start.
[[noreturn]] void Missing(const char* what) {
  std::fprintf(stderr, "brindlewisp: cannot load libcurl: %s\n", what);
  _exit(127);
}

template <typename F>
void Bind(void* lib, F& f, const char* name) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  if (!f) Missing(name);
}

const Curl& Lib() {
  static Curl c;
  static std::once_flag once;
  std::call_once(once, [] {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) Missing(dlerror());
    Bind(lib, c.global_init, "curl_global_init");
    Bind(lib, c.global_cleanup, "curl_global_cleanup");
    Bind(lib, c.easy_init, "curl_easy_init");
    Bind(lib, c.easy_setopt, "curl_easy_setopt");
    Bind(lib, c.easy_getinfo, "curl_easy_getinfo");
    Bind(lib, c.easy_strerror, "curl_easy_strerror");
    Bind(lib, c.easy_cleanup, "curl_easy_cleanup");
    Bind(lib, c.multi_init, "curl_multi_init");
    Bind(lib, c.multi_add_handle, "curl_multi_add_handle");
    Bind(lib, c.multi_remove_handle, "curl_multi_remove_handle");
    Bind(lib, c.multi_perform, "curl_multi_perform");
    Bind(lib, c.multi_poll, "curl_multi_poll");
    Bind(lib, c.multi_wakeup, "curl_multi_wakeup");
    Bind(lib, c.multi_info_read, "curl_multi_info_read");
    Bind(lib, c.multi_cleanup, "curl_multi_cleanup");
  });
  return c;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) { return Lib().global_init(flags); }
void curl_global_cleanup() { Lib().global_cleanup(); }
CURL* curl_easy_init() { return Lib().easy_init(); }

// An option's one argument is a long, an object or function pointer, or a
// curl_off_t, by the range its number falls in (as libcurl reads it).
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  va_list ap;
  va_start(ap, option);
  CURLcode r;
  if (option < CURLOPTTYPE_OBJECTPOINT)
    r = Lib().easy_setopt(curl, option, va_arg(ap, long));
  else if (option < CURLOPTTYPE_OFF_T)
    r = Lib().easy_setopt(curl, option, va_arg(ap, void*));
  else if (option < CURLOPTTYPE_BLOB)
    r = Lib().easy_setopt(curl, option, va_arg(ap, curl_off_t));
  else
    r = Lib().easy_setopt(curl, option, va_arg(ap, void*));
  va_end(ap);
  return r;
}

// Every item is answered through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  va_list ap;
  va_start(ap, info);
  void* out = va_arg(ap, void*);
  va_end(ap);
  return Lib().easy_getinfo(curl, info, out);
}

const char* curl_easy_strerror(CURLcode code) { return Lib().easy_strerror(code); }
void curl_easy_cleanup(CURL* curl) { Lib().easy_cleanup(curl); }
CURLM* curl_multi_init() { return Lib().multi_init(); }
CURLMcode curl_multi_add_handle(CURLM* m, CURL* e) { return Lib().multi_add_handle(m, e); }
CURLMcode curl_multi_remove_handle(CURLM* m, CURL* e) { return Lib().multi_remove_handle(m, e); }
CURLMcode curl_multi_perform(CURLM* m, int* running) { return Lib().multi_perform(m, running); }
CURLMcode curl_multi_poll(CURLM* m, struct curl_waitfd extra[], unsigned n, int timeoutMs, int* ret) {
  return Lib().multi_poll(m, extra, n, timeoutMs, ret);
}
CURLMcode curl_multi_wakeup(CURLM* m) { return Lib().multi_wakeup(m); }
CURLMsg* curl_multi_info_read(CURLM* m, int* left) { return Lib().multi_info_read(m, left); }
CURLMcode curl_multi_cleanup(CURLM* m) { return Lib().multi_cleanup(m); }

}  // extern "C"
