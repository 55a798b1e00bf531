-- Renders the session's track through MOSSGRIVE ex to OUT/LABEL.wav (float).
--
-- usage: render.lua first DIR NAME SAMPLES PERIOD OUT LABEL PARAMS
--        render.lua again DIR NAME SAMPLES PERIOD OUT LABEL
--
-- "first" turns the recorded region's fades off, inserts the plug-in as the
-- track's first processor, sets PARAMS ("index=normalised,..." in the plug-in's
-- parameter order), lets the engine run a moment so every change reaches the
-- plug-in while the track is silent, renders and saves the session.
-- "again" reopens the saved session and renders with what it restored.
-- Both print "param <index> <value>" for every parameter before rendering.
local here = debug.getinfo (1, "S").source:sub (2):match ("(.*/)")
dofile (here .. "common.lua")

local mode, dir, name = arg[1], arg[2], arg[3]
local samples, period = tonumber (arg[4]), tonumber (arg[5])
local out, label, params = arg[6], arg[7], arg[8]
local preset = "6f1c2a0e-3d4b-4e8a-9b7c-5a2d1e0f9c31"

start_dummy_engine (period)
local s = load_session (dir, name)
assert (s, "cannot load the session in " .. dir)
print ("period " .. s:get_block_size ())
assert (s:unknown_processors ():size () == 0, "a plug-in of the session could not be loaded")

local route = s:route_by_name ("T")
assert (not route:isnil (), "no track T")
local tr = route:to_track ()

local proc
if mode == "first" then
	for r in tr:playlist ():region_list ():iter () do
		local ar = r:to_audioregion ()
		ar:set_fade_in_active (false)
		ar:set_fade_out_active (false)
	end

	assert (not ARDOUR.LuaAPI.new_plugin_info ("MOSSGRIVE ex", ARDOUR.PluginType.VST3):isnil (),
	        "MOSSGRIVE ex is not in Ardour's VST3 cache")
	proc = ARDOUR.LuaAPI.new_plugin (s, "MOSSGRIVE ex", ARDOUR.PluginType.VST3, "")
	assert (not proc:isnil (), "cannot instantiate MOSSGRIVE ex")
	assert (tr:add_processor_by_index (proc, 0, nil, true) == 0, "cannot insert the plug-in")

	for index, value in string.gmatch (params or "", "(%d+)=([^,]+)") do
		assert (ARDOUR.LuaAPI.set_processor_param (proc, tonumber (index), tonumber (value)),
		        "cannot set parameter " .. index)
	end
	ARDOUR.LuaAPI.usleep (500000)
elseif mode == "again" then
	proc = tr:nth_plugin (0)
	assert (not proc:isnil (), "the plug-in is gone after reloading")
else
	error ("unknown mode " .. tostring (mode))
end

assert (proc:display_name () == "MOSSGRIVE ex", "unexpected first plug-in " .. proc:display_name ())
for i = 0, 8 do
	print (string.format ("param %d %.9g", i, ARDOUR.LuaAPI.get_processor_param (proc, i, true)))
end

local e = s:simple_export ()
assert (e:set_preset (preset), "the float export preset is not installed")
e:set_range (0, samples)
e:set_folder (out)
e:set_name (label)
assert (e:run_export (), "export failed")

if mode == "first" then
	assert (s:save_state ("", false, false, false, false, false) == 0, "cannot save")
end

print ("rendered")
finish ()
