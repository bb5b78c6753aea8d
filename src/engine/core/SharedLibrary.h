#pragma once
// A shared library opened at run time by its SONAME and its functions resolved into a table, for
// the libraries the game uses only sometimes (HTTP, video, the mixer): they cost a start nothing
// until first needed. why() says, naming the library, what could not be loaded; "" when all is.
// The handle is never closed: resolved functions stay valid for the launch.
#include <dlfcn.h>

#include <string>

namespace engine {

class SharedLibrary {
  public:
    explicit SharedLibrary(const char* soname) : soname_(soname), handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) {
            const char* e = ::dlerror();
            why_ = std::string(soname) + " cannot be loaded (" + (e ? e : "unknown error") + ")";
        }
    }
    // Resolves `name` into `slot`; the first function missing is what why() names.
    template <typename F>
    void operator()(F& slot, const char* name) {
        slot = handle_ ? reinterpret_cast<F>(::dlsym(handle_, name)) : nullptr;
        if (!slot && why_.empty()) why_ = std::string(soname_) + " has no " + name;
    }
    const std::string& why() const { return why_; }

  private:
    const char* soname_;
    void* handle_;
    std::string why_;
};

} // namespace engine
