slot_machine(NUMBER 4 FAMILY special)
