-- Creates a session with one stereo track named "T" and records at least SAMPLES
-- samples of silence onto it, so the session has a region whose take files the
-- caller can overwrite with known audio.
--
-- usage: record.lua DIR NAME SAMPLES PERIOD
local here = debug.getinfo (1, "S").source:sub (2):match ("(.*/)")
dofile (here .. "common.lua")

local dir, name, samples, period = arg[1], arg[2], tonumber (arg[3]), tonumber (arg[4])
start_dummy_engine (period)

local s = create_session (dir, name, 48000)
assert (s, "cannot create the session in " .. dir)
print ("period " .. s:get_block_size ())

local tr = s:new_audio_track (2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order,
                              ARDOUR.TrackMode.Normal, true):front ()
assert (not tr:isnil (), "no track")

tr:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
s:maybe_enable_record (false)
s:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
wait_until (function () return s:transport_sample () >= samples end, 60)
s:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
wait_until (function () return not s:transport_rolling () end, 30)

-- The transport stops in the process thread, but the capture only becomes a
-- region once the butler thread has finished writing it out and handed it to
-- the playlist; counting before that (or taking the track out of record first)
-- can find no region at all on a busy machine.
local function regions ()
	local n = 0
	for _ in tr:playlist ():region_list ():iter () do n = n + 1 end
	return n
end
wait_until (function () return regions () > 0 end, 60)
tr:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)

if regions () ~= 1 then
	for r in tr:playlist ():region_list ():iter () do
		print (string.format ("region %s at %d, %d samples", r:name (), r:position ():samples (), r:length ():samples ()))
	end
end
assert (regions () == 1, "expected one recorded region, got " .. regions ())

assert (s:save_state ("", false, false, false, false, false) == 0, "cannot save")
print ("recorded")
finish ()
