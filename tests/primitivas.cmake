# The primitives program also runs the example that draws them, built before it.
add_dependencies(mac_primitivas primitivas_joystick)
target_compile_definitions(mac_primitivas PRIVATE
  EXEMPLO_PRIMITIVAS="$<TARGET_FILE:primitivas_joystick>")
