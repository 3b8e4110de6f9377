#pragma once
#include <string>
#include <utility>

#include "ResourcesScope/Data/WordType.h"

// One target or extra word of a level, written with exactly the characters of the letter rows.
struct WordEntry {
    std::u16string Word;  // a null word in the file reads as empty
    WordType Type = WordType::Normal;

    WordEntry() = default;
    WordEntry(std::u16string word, WordType type) : Word(std::move(word)), Type(type) {}

    bool operator==(const WordEntry&) const = default;
};
