-- Shared by the session scripts: a dummy audio engine that runs faster than real
-- time and hears nothing, so a track only ever plays what is on disk.
function start_dummy_engine (period)
	local be = AudioEngine:set_backend ("None (Dummy)", "", "")
	assert (be, "the None (Dummy) backend is missing")
	be:set_driver ("10x Speed")
	be:set_device_name ("Silence")
	assert (be:set_buffer_size (period) == 0, "cannot set the period to " .. period)
	return be
end

function wait_until (condition, seconds)
	local waited = 0
	while not condition () do
		assert (waited < seconds * 100, "timed out")
		ARDOUR.LuaAPI.usleep (10000)
		waited = waited + 1
	end
end

function finish (ok)
	io.stdout:flush ()
	return ok
end
