#pragma once

class InjectionMembers;

// An object an injection pass can walk into. C++ has no reflection, so each class lists the
// members it declares itself (not inherited ones) in DeclareMembers, in declaration order:
//
//   void LifeManager::DeclareMembers(InjectionMembers& members) {
//       members.Of<LifeManager, VorelManager>()   // this class and its direct base
//           .Inject(_timeManager)                 // filled from the scope's registry
//           .Walk(_lifeView);                     // walked into when set
//   }
//
// A class that declares nothing need not override it.
class IInjectionTarget {
public:
    virtual ~IInjectionTarget() = default;
    virtual void DeclareMembers(InjectionMembers& members) { (void)members; }
};
