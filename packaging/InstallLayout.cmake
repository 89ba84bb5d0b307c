# Where an installation puts things (GNUInstallDirs: bin/, lib/ or, for the prefix /usr on a
# multiarch system, lib/<multiarch>/, share/), read before any target is made, since the
# host is compiled knowing where its plug-in will be.
include(GNUInstallDirs)

# The plug-in is no library for other programs to link: it gets a folder of its own.
set(PARTSLIST_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/partslist)

# The plug-in relative to the programs' folder, which the host resolves from its own file at
# run time; relative, so that the installation still works when moved as a whole or
# installed with `cmake --install --prefix`.
file(RELATIVE_PATH PARTSLIST_PLUGIN_FROM_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/partslist/libpartslist_plugin.so)
