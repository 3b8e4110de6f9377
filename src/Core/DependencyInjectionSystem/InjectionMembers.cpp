/*
 * Supplies readable type names for injection errors and the check that Of<> came first.
 */
#include "Core/DependencyInjectionSystem/InjectionMembers.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <cxxabi.h>
#include <fmt/format.h>

namespace injection_detail {

std::string TypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter; on failure
    // the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace injection_detail

void InjectionMembers::RequireClass() const {
    if (_declaringClass == nullptr) {
        throw std::logic_error("DeclareMembers must start with members.Of<ThisClass, DirectBase>()");
    }
}
