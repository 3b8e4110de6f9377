#pragma once

class ObjectPoolManager;

// The pools the application fills once at start-up, behind the loading screen, so that neither
// opening a level nor the first break of a tile creates pooled objects. Created in the table's
// order with its sizes; a class of the table that this build does not have yet is left out.
namespace StartupObjectPools {

void Create(ObjectPoolManager& pools);

}  // namespace StartupObjectPools
