# Packs the language texts into the always-packaged bundle AssetResources/localizations.abundle of
# the build's assets folder. Each language's text is data/Localization/<language>.txt followed by
# the files of the same name in its sub-folders (Celebrations/, ...), so features keep their texts
# in their own files. Include from data/CMakeLists.txt after lb_data is defined.
set(LB_LOCALIZATION_SOURCE ${CMAKE_SOURCE_DIR}/data/Localization)
set(LB_LOCALIZATION_STAGING ${CMAKE_BINARY_DIR}/localization-staging)
set(LB_LOCALIZATION_BUNDLE ${CMAKE_BINARY_DIR}/data/AssetResources/localizations.abundle)
file(GLOB_RECURSE LB_LOCALIZATION_TEXTS CONFIGURE_DEPENDS ${LB_LOCALIZATION_SOURCE}/*.txt)

add_custom_command(OUTPUT ${LB_LOCALIZATION_BUNDLE}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${LB_LOCALIZATION_SOURCE} -DSTAGING=${LB_LOCALIZATION_STAGING}
          -P ${CMAKE_SOURCE_DIR}/cmake/MergeLocalization.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data/AssetResources
  COMMAND $<TARGET_FILE:pack-bundle> ${LB_LOCALIZATION_STAGING} ${LB_LOCALIZATION_BUNDLE}
  DEPENDS pack-bundle ${LB_LOCALIZATION_TEXTS} ${CMAKE_SOURCE_DIR}/cmake/MergeLocalization.cmake
  COMMENT "Packing localizations.abundle"
  VERBATIM)
add_custom_target(lb_localization_bundle DEPENDS ${LB_LOCALIZATION_BUNDLE})
add_dependencies(lb_data lb_localization_bundle)
