#pragma once

// Adds each value of dictionaryToAdd to baseDictionary's value of the same key, inserting keys
// it lacks. Works on any map of integer values.
class DictionaryExtensions {
public:
    DictionaryExtensions() = delete;

    template <class Map>
    static void AddInt(Map& baseDictionary, const Map& dictionaryToAdd) {
        for (const auto& [key, value] : dictionaryToAdd) baseDictionary[key] += value;
    }
};
