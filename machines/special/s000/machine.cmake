slot_machine(NUMBER 0 FAMILY special)
