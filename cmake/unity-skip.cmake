# Sources compiled on their own rather than in a unity batch, relative to the
# top folder: each defines a name that a file of the same target also defines
# in its own anonymous namespace, which one batch cannot hold twice.
set(ZENTROVA_UNITY_SKIP
  src/decoding/web_extensions.cpp
  src/dialogs/list.cpp
  tests/documents/keys_test.cpp
  tests/documents/loader_test.cpp
  tests/documents/sign_test.cpp
  tests/documents/structure_test.cpp
  tests/ui/text_layout_test.cpp
  tests/ui/virtual_tree_test.cpp
  tests/viewer/entries_window_test.cpp
  tests/viewer/file_loader_test.cpp
  tests/viewer/lists_test.cpp
)
