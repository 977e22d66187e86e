slot_machine(NUMBER 16 FAMILY bonus)
