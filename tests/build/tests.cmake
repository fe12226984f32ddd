vvb_add_test(tst_buildsetup tst_buildsetup.cpp)
# The test programs' quicker moc writes what the full moc writes where Qt's headers matter.
get_target_property(vvb_moc_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(vvb_qml_includes Qt6::Qml INTERFACE_INCLUDE_DIRECTORIES)
get_target_property(vvb_network_includes Qt6::Network INTERFACE_INCLUDE_DIRECTORIES)
add_test(NAME moc_wrapper_check
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/build/moc/check-wrapper.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/moc-own-headers ${VVB_MOC}
                 ${CMAKE_CURRENT_SOURCE_DIR}/build/moc
                 ${vvb_moc_includes} ${vvb_qml_includes} ${vvb_network_includes})
