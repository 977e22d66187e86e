slot_machine(NUMBER 8 FAMILY cabinets)
