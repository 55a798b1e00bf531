# The framework's VST3 component trusts two things in a restored state that a
# damaged project file can break, and either takes the host down with it:
#
# - It splits the state at the byte count that precedes its "JUCEPrivateData"
#   trailer without checking that the count fits inside the block, and then reads
#   far past its end. A count that cannot fit now means the block has no trailer of
#   ours, and it goes to the processor whole, which validates its own part.
# - It reads the trailer's value tree with a reader that believes every count in
#   it: a few damaged bytes make it reserve room for billions of children or loop
#   as often. The tree is now read only when isSafePrivateStateData
#   (engine/PrivateDataCheck.h) finds every count within the bytes that follow;
#   otherwise the trailer is ignored, as one from a plug-in without bypass would be.
#
# This compiles the wrapper from a copy with those two checks added; everything
# else about the wrapper stays the framework's.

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

set(_unchecked_tree [=[
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
]=])

set(_checked_tree [=[
                if (! ::isSafePrivateStateData (data, static_cast<size_t> (sizeInBytes)))
                    return;

                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
]=])

set(_first_namespace [=[
namespace juce
{
]=])

set(_declared_check [=[
#include "engine/PrivateDataCheck.h"

namespace juce
{
]=])

foreach(_original IN ITEMS _unguarded _unchecked_tree _first_namespace)
    string(FIND "${_wrapper}" "${${_original}}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "The VST3 wrapper's state restore has changed; review cmake/GuardedVst3StateRestore.cmake")
    endif()
endforeach()

string(REPLACE "${_unguarded}" "${_guarded}" _wrapper "${_wrapper}")
string(REPLACE "${_unchecked_tree}" "${_checked_tree}" _wrapper "${_wrapper}")

# Only the first "namespace juce" gets the declaration in front of it.
string(FIND "${_wrapper}" "${_first_namespace}" _at)
string(SUBSTRING "${_wrapper}" 0 ${_at} _head)
string(LENGTH "${_first_namespace}" _length)
math(EXPR _rest_at "${_at} + ${_length}")
string(SUBSTRING "${_wrapper}" ${_rest_at} -1 _rest)
set(_wrapper "${_head}${_declared_check}${_rest}")
file(WRITE "${_guarded_dir}/VST3/juce_VST3_Wrapper.cpp.in" "${_wrapper}")
configure_file("${_guarded_dir}/VST3/juce_VST3_Wrapper.cpp.in" "${_guarded_dir}/VST3/juce_VST3_Wrapper.cpp" COPYONLY)
configure_file("${_client_dir}/juce_audio_plugin_client_VST3.cpp" "${_guarded_dir}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

# The wrapper includes its neighbours by relative path.
if(NOT EXISTS "${_guarded_dir}/utility")
    file(CREATE_LINK "${_client_dir}/utility" "${_guarded_dir}/utility" SYMBOLIC)
endif()

set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY
    INTERFACE_SOURCES "${_guarded_dir}/juce_audio_plugin_client_VST3.cpp")
