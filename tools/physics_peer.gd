# A measurement peer for the frame bench: a general-purpose engine stepping the same kind of room
# as the game, physics only. A room of static boxes (floor blocks and thin shelves, laid out as in
# bench/physics_bench.cpp) and one bottle-sized dynamic cylinder kicked across them once a second,
# stepped by the engine's own loop at a fixed 60 Hz with nothing drawn.
#
# Usage: godot3-server --no-window --fixed-fps 60 -s tools/physics_peer.gd -- [boxes] [frames]
# Prints one line: "peer_frame_us <microseconds per frame> boxes <n> frames <n>".
extends SceneTree

const KICK_EVERY = 60
const WARMUP = 120

var boxes = 40
var frames = 3600
var frame = 0
var start_usec = 0
var body = null


func _init():
	var args = OS.get_cmdline_args()
	var numbers = []
	for a in args:
		if a.is_valid_integer():
			numbers.append(int(a))
	if numbers.size() > 0:
		boxes = max(1, numbers[0])
	if numbers.size() > 1:
		frames = max(60, numbers[1])

	var room = Spatial.new()
	get_root().add_child(room)
	for i in range(boxes):
		var floor_block = i < boxes / 2
		var box = StaticBody.new()
		var shape = CollisionShape.new()
		var extents = BoxShape.new()
		if floor_block:
			extents.extents = Vector3(0.75, 0.5, 0.5)
		else:
			extents.extents = Vector3(0.4, 0.05, 0.5)
		shape.shape = extents
		box.add_child(shape)
		var x = float(i % 20) * 1.5
		var y = -0.5 if floor_block else 0.4 + float(i % 3) * 0.6
		box.translation = Vector3(x, y, 0)
		room.add_child(box)

	body = RigidBody.new()
	var bottle = CollisionShape.new()
	var cylinder = CylinderShape.new()
	cylinder.radius = 0.12
	cylinder.height = 0.6
	bottle.shape = cylinder
	body.add_child(bottle)
	body.gravity_scale = 25.082 / 9.8
	body.axis_lock_linear_z = true
	body.axis_lock_angular_x = true
	body.axis_lock_angular_y = true
	body.can_sleep = false
	room.add_child(body)
	_kick()


func _kick():
	body.global_transform = Transform(Basis(), Vector3(0, 0.35, 0))
	body.linear_velocity = Vector3(2.615, 11.138, 0)
	body.angular_velocity = Vector3(0, 0, -12.566)


func _iteration(_delta):
	frame += 1
	if frame == WARMUP:
		start_usec = OS.get_ticks_usec()
	if frame % KICK_EVERY == 0:
		_kick()
	if frame == WARMUP + frames:
		var elapsed = OS.get_ticks_usec() - start_usec
		print("peer_frame_us %.3f boxes %d frames %d" % [float(elapsed) / frames, boxes, frames])
		quit()
	return false
