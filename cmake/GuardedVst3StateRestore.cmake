# The framework's VST3 component splits a restored state at the byte count that
# precedes its "JUCEPrivateData" trailer without checking that the count fits
# inside the block, so a damaged project file makes it read far past the end of
# the state and takes the host down with it. This compiles the wrapper from a
# copy with that one check added: a count that cannot fit means the block has no
# trailer of ours, and it goes to the processor whole, which validates its own
# part. Everything else about the wrapper stays the framework's.

set(_client_dir "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_guarded_dir "${CMAKE_BINARY_DIR}/guarded_vst3_client/juce_audio_plugin_client")

file(READ "${_client_dir}/VST3/juce_VST3_Wrapper.cpp" _wrapper)

set(_unguarded [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]=])

set(_guarded [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                const auto trailerOverhead = (uint64) jucePrivDataIdentifierSize + 2 * sizeof (uint64);

                if (size < trailerOverhead || privateDataSize > size - trailerOverhead)
                {
                    pluginInstance->setStateInformation (data, sizeAsInt);
                    return;
                }

                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]=])

string(FIND "${_wrapper}" "${_unguarded}" _at)
if(_at EQUAL -1)
    message(FATAL_ERROR "The VST3 wrapper's state restore has changed; review cmake/GuardedVst3StateRestore.cmake")
endif()

string(REPLACE "${_unguarded}" "${_guarded}" _wrapper "${_wrapper}")
file(WRITE "${_guarded_dir}/VST3/juce_VST3_Wrapper.cpp.in" "${_wrapper}")
configure_file("${_guarded_dir}/VST3/juce_VST3_Wrapper.cpp.in" "${_guarded_dir}/VST3/juce_VST3_Wrapper.cpp" COPYONLY)
configure_file("${_client_dir}/juce_audio_plugin_client_VST3.cpp" "${_guarded_dir}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

# The wrapper includes its neighbours by relative path.
if(NOT EXISTS "${_guarded_dir}/utility")
    file(CREATE_LINK "${_client_dir}/utility" "${_guarded_dir}/utility" SYMBOLIC)
endif()

set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
    INTERFACE_SOURCES "${_guarded_dir}/juce_audio_plugin_client_VST3.cpp")
