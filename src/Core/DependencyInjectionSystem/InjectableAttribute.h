#pragma once

// The Injectable mark. An object is walked into by an injection pass when its runtime class or
// that class's direct base carries the mark. Marked classes specialise this next to their
// declaration:   template <> inline constexpr bool Injectable<VorelService> = true;
template <class T>
inline constexpr bool Injectable = false;
