slot_machine(NUMBER 3 FAMILY special)
