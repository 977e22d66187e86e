slot_machine(NUMBER 5 FAMILY special)
